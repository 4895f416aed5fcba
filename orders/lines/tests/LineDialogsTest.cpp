// The small dialogs of document lines on the demo shop: cuts, child
// quantities, lost reasons, bar codes, areas, quote group options, kit and
// preset configuration, kit prices and set texts.

#include "zarn/orders/ChangeUOM.h"
#include "zarn/orders/ConfigOptions.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/ExcelPricePicker.h"
#include "zarn/orders/InvTemplate.h"
#include "zarn/orders/KitDetails.h"
#include "zarn/orders/LineTools.h"
#include "zarn/orders/OEAreas.h"
#include "zarn/orders/QuoteGroupOptions.h"
#include "zarn/orders/SetTextViewer.h"

#include "../../engine/tests/TypedQuantityCases.h"
#include "../../pricing/tests/RaisedNumber.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QFile>
#include <QTabWidget>
#include <QTableWidget>
#include <xlsxwriter.h>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace zarn;
using namespace zarn::orders;
using db::Money;
using zarn::orders::test::raisedNumber;

namespace {

// Runs the line dialogs without a user: a LineDialogs test writes the rows it needs through con,
// builds a dialog or calls the function that runs it, and reads back widgets, raised numbers or
// table rows. Answers queued in the prompter act for the user, and shown() hands over the message
// numbers gathered since the last clearing. A refusal shows in two ways: as an exception caught by
// raisedNumber when a rule or model is called directly, and as a message when a button's handler
// runs. The LineRules tests check plain functions and need no database.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }
QString s(const char *t) { return QString::fromLatin1(t); }

class LineDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The prompter goes in before the system opens and TearDown removes it after the system
        // closes, so a message from either step meets the script instead of a real window.
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        sys = TdmSys::Create(ds.path());
        con = sys->MainCon();
    }
    void TearDown() override
    {
        sys.reset();
        prompts.reset();
    }
    // Numbers of the messages recorded so far, in order, with input prompts left out. The records
    // are cleared on the way out, so each call sees only what came after the one before; call it
    // once per step and compare the whole list.
    QList<int> shown()
    {
        QList<int> out;
        for (const ui::PromptRecord &r : (*prompts)->records())
            if (r.kind != ui::MessageKind::Input)
                out << r.number;
        (*prompts)->clearRecords();
        return out;
    }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }

    // Declared first and so destroyed last: con is let go before the data set it was opened on.
    zarn::test::ShopDataset ds;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
};

TEST(LineRules, CutsChildQuantitiesAndDigits)
{
    // The remaining quantity does not include the present cut: 10 / 3 = 3.33 holds 3 more, and 1 +
    // 3 = 4.
    EXPECT_EQ(DupCutMaxCount(Money(10), Money(3)), 4);
    EXPECT_EQ(raisedNumber([] { CheckDupCutCount(s("5"), 4); }), 6014);
    EXPECT_EQ(raisedNumber([] { CheckDupCutCount(s("0"), 4); }), 6175);
    EXPECT_EQ(raisedNumber([] { CheckDupCutCount(s("x"), 4); }), 6097);
    EXPECT_EQ(CheckDupCutCount(s("4"), 4), 4);
    // No further cut fits: no dialog, nothing asked.
    EXPECT_EQ(AskDuplicateCutsDialog(m("2.5"), Money(3)), -1);

    Money amount;
    // 12 lies above the need of 10 but within the 20 available, so the amount is taken and true
    // tells the caller to ask the user.
    EXPECT_TRUE(CheckChildQty(s("12"), Money(10), Money(20), amount));
    EXPECT_EQ(amount, Money(12));
    // An amount equal to the need calls for no question.
    EXPECT_FALSE(CheckChildQty(s("10"), Money(10), Money(20), amount));
    EXPECT_EQ(raisedNumber([&] { CheckChildQty(s("25"), Money(10), Money(20), amount); }), 6016);
    EXPECT_EQ(raisedNumber([&] { CheckChildQty(s("0"), Money(10), Money(20), amount); }), 6013);

    // The minus sign goes the same way as the currency sign and the comma, so the result cannot
    // tell -12.00 from 12.00. Text without digits or a point gives an empty result.
    const struct {
        const char *text, *kept;
    } cases[] = {{"$1,234.50", "1234.50"}, {"-12.00", "12.00"}, {"abc", ""}};
    for (const auto &c : cases) {
        QString kept;
        KeepDigitsAndPoint(s(c.text), kept);
        EXPECT_EQ(kept, s(c.kept)) << c.text;
    }
}

TEST(LineRules, SetTextIsFilledAndJoined)
{
    EXPECT_EQ(FillSetText(s("Walls in <Option> paint"), s("white")), s("Walls in white paint"));
    EXPECT_EQ(FillSetText(s("<Option> and <Option>"), s("A")), s("A and A"));
    // A filled-in choice is not searched again. If it were, a choice that contains the place mark
    // would be replaced without end.
    EXPECT_EQ(FillSetText(s("x <Option>"), s("<Option>")), s("x <Option>"));
    EXPECT_EQ(ComposeSetText({s("X"), s("Y.")}), QStringList{s("X, Y.")});
    // A phrase that already ends in a comma gets just a space, so no double comma appears.
    EXPECT_EQ(ComposeSetText({s("X,"), s("Y.")}), QStringList{s("X, Y.")});
    // "A." ends its memo line and "B" starts the next; the empty phrase between them adds neither
    // a line nor a separator.
    EXPECT_EQ(ComposeSetText({s("A."), s(""), s("B")}), (QStringList{s("A."), s("B")}));
    EXPECT_TRUE(ComposeSetText({}).isEmpty());
}

TEST(LineRules, TaxInclusiveKitPrices)
{
    Money price, rounding;
    // 11.50 / 1.15 is exactly 10.00, which leaves nothing to carry as rounding.
    KitPriceFromGross(m("11.50"), 15, price, rounding);
    EXPECT_EQ(price, m("10.00"));
    EXPECT_EQ(rounding, Money());
    // 11.49 / 1.15 = 9.9913, kept as 9.99. With tax that is 11.4885, and 11.4885 - 11.49 = -0.0015
    // is the rounding.
    KitPriceFromGross(m("11.49"), 15, price, rounding);
    EXPECT_EQ(price, m("9.99"));
    EXPECT_EQ(rounding, m("-0.0015"));
    // The way back must take the rounding off again: 11.4885 + 0.0015 = 11.49. From the price
    // alone the typed gross amount could not be restored exactly.
    EXPECT_EQ(KitGrossPrice(price, rounding, 15), m("11.49"));
}

TEST_F(LineDialogs, DuplicateCutsDialogRefusesTooManyAndOneMeansNone)
{
    TfrmDupCut form(Money(10), Money(3));
    EXPECT_EQ(form.MaxCount(), 4);
    form.edCount()->setText(s("5"));
    (*prompts)->addAnswers({"ok"});
    // The click opens message 6014, which the queued ok closes; the dialog itself must not be
    // accepted by it.
    form.findChild<QPushButton *>(s("bbnOK"))->click();
    EXPECT_EQ(shown(), QList<int>{6014});
    EXPECT_FALSE(form.result() == QDialog::Accepted);

    (*prompts)->addAnswers({"ok"});
    EXPECT_EQ(AskDuplicateCutsDialog(Money(10), Money(3)), -1); // the count stays 1
}

TEST_F(LineDialogs, ChildQuantityAsksAboveTheNeedAndRefusesAboveTheStock)
{
    TfrmChildQty form(Money(10), Money(20));
    // The edit box starts with the need, so a plain OK allocates exactly that.
    EXPECT_EQ(form.edQty()->text().toDouble(), 10.0);
    form.edQty()->setText(s("25"));
    (*prompts)->addAnswers({"ok"});
    form.bbnOKClick();
    EXPECT_EQ(shown(), QList<int>{6016});
    (*prompts)->addAnswers({"no"});
    // 12 is above the need of 10 and within the stock of 20, so question 5379 comes up; the queued
    // no must leave the dialog open.
    form.edQty()->setText(s("12"));
    form.bbnOKClick();
    EXPECT_EQ(shown(), QList<int>{5379});
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    form.edQty()->clear();
    // OK follows the text at once, without a click or a check.
    EXPECT_FALSE(form.bbnOK()->isEnabled());
}

TEST_F(LineDialogs, LostReasonOffersTheCompetitors)
{
    {
        // Built before the inserts below, while no competitor is on file: nothing can be chosen,
        // so OK is off and the reason is empty.
        TfrmLostReason none(con);
        EXPECT_FALSE(none.bbnOK()->isEnabled());
        EXPECT_EQ(none.Reason(), QString());
    }
    con->execute(s("INSERT INTO COMPETITOR (COMPETITOR) VALUES (:C)"), {{s("C"), s("Floors R Us")}});
    con->execute(s("INSERT INTO COMPETITOR (COMPETITOR) VALUES (:C)"), {{s("C"), s("Acme Carpets")}});
    (*prompts)->addAnswers({"ok"});
    // Acme was inserted second but is the first entry, so the list is sorted by name and not by
    // order of entry.
    EXPECT_EQ(AskLostReasonDialog(), s("Acme Carpets"));
    (*prompts)->addAnswers({"cancel"});
    // Cancel answers an empty text even though an entry was already chosen in the list.
    EXPECT_EQ(AskLostReasonDialog(), QString());
}

TEST_F(LineDialogs, BarCodeFindsTheItemAndRefusesAnUnknownCode)
{
    const QString item = scalar(s("SELECT MIN(ITEM) FROM ITEM")).toString();
    con->execute(s("UPDATE ITEM SET UPCCODE = :U WHERE ITEM = :I"), {{s("U"), s("9300000000017")}, {s("I"), item}});
    TfrmUPCReader form(con);
    EXPECT_FALSE(form.bbnOK()->isEnabled());
    form.edUPC()->setText(s("9300000000099"));
    EXPECT_EQ(raisedNumber([&] { form.CheckCode(); }), 6006);
    form.edUPC()->setText(s("9300000000017"));
    // The same form is used again after the refused code, so a failed lookup must not block the
    // next one.
    form.CheckCode();
    EXPECT_EQ(form.GetItem(), item);
    // A code with an apostrophe is only a value.
    form.edUPC()->setText(s("1' OR '1'='1"));
    EXPECT_EQ(raisedNumber([&] { form.CheckCode(); }), 6006);
}

TEST_F(LineDialogs, AreasComposeFindAndNumberRows)
{
    // A new code is the highest plus one, so the table is emptied to make the codes below start at
    // 1.
    con->execute(s("DELETE FROM OEArea"));
    EXPECT_EQ(AppendArea(*con, s("Lounge"), true), 1);
    EXPECT_EQ(AppendArea(*con, s("Hall"), true), 2);
    TfrmOEAreas form(con, 0);
    ASSERT_EQ(form.lbItems()->count(), 2);
    form.lbItems()->setCurrentRow(1); // sorted: Hall, Lounge
    form.bbnAddClick();
    form.lbItems()->setCurrentRow(0);
    form.bbnAddClick();
    // The same base area may be added more than once, as for two halls.
    form.bbnAddClick();
    EXPECT_EQ(form.ResultText(), s("Lounge, Hall, Hall"));
    // An added entry becomes the selected one; it is the last, so it cannot move further down.
    EXPECT_FALSE(form.bbnDown()->isEnabled());
    // This swaps the two equal Hall entries, which is why the text stays the same.
    form.bbnUpClick();
    EXPECT_EQ(form.ResultText(), s("Lounge, Hall, Hall"));
    form.lbResults()->setCurrentRow(0);
    // Lounge moves from the first place to the second, past one Hall.
    form.bbnDownClick();
    EXPECT_EQ(form.ResultText(), s("Hall, Lounge, Hall"));
    form.edEdit()->setText(s("  "));
    (*prompts)->addAnswers({"ok"});
    // Spaces alone count as blank.
    EXPECT_FALSE(form.edEditExit());
    EXPECT_EQ(shown(), QList<int>{6042});
    form.bbnOkClick();
    const int code = form.GetSelectedCode();
    // No row has the composed description yet, so one is appended with the highest code, 2, plus
    // one.
    EXPECT_EQ(code, 3);

    // Reopened, the stored description is one entry and OK gives the same code.
    TfrmOEAreas again(con, code);
    EXPECT_EQ(again.lbResults()->count(), 1);
    again.bbnOkClick();
    EXPECT_EQ(again.GetSelectedCode(), code);
    // Another letter case is another row; removing every entry is Cancel.
    EXPECT_EQ(FindOrAppendJobArea(*con, s("hall, lounge, hall")), 4);
    TfrmOEAreas empty(con, code);
    // The loaded entry is already selected, so one Remove empties the list; OK then has nothing to
    // save and the code keeps its starting value of -1.
    empty.bbnRemoveClick();
    empty.bbnOkClick();
    EXPECT_EQ(empty.GetSelectedCode(), -1);
}

TEST_F(LineDialogs, QuoteGroupTicksGreyTheQuoteAndOkStoresThemWhole)
{
    const QString group = scalar(s("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'G'")).toString();
    const QString quote = scalar(s("SELECT MIN(QUOTE) FROM OEQuoteGrps WHERE PARENT = :P"), {{s("P"), group}}).toString();
    ASSERT_FALSE(quote.isEmpty());
    // Clears the ticks of this quote so that the list starts from a known state.
    con->execute(s("UPDATE OEDet SET QGConfirm = :F WHERE Number = :N"), {{s("F"), false}, {s("N"), quote}});
    // An invoice line of the same number is no member line.
    con->execute(s("INSERT INTO OEDet (Number, Type, RecordNo, Item, \"Desc\", QtyOrder, ListOrder) "
                   "VALUES (:N, 'I', 999, 'X', 'Not a member line', 1, 1)"),
                 {{s("N"), quote}});
    TfrmQuoteG form(con, group);
    QListWidget *list = form.clbQuotes();
    // Only top-level lines are counted, because a kit component has ParentRec set and gets no row
    // of its own.
    const int members = scalar(s("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'M' AND ParentRec IS NULL"),
                               {{s("N"), quote}})
                            .toInt();
    // With a single line, ticking it would tick the quote row fully and the greyed state below
    // could not be seen.
    ASSERT_GE(members, 2);
    // Each member quote's row is followed by its own lines; the demo group
    // has a second member quote, its rooms beside its number.
    int next = 1;
    while (next < list->count() && !form.IsQuoteRow(next))
        ++next;
    // Row 0 is the quote itself, so its lines fill rows 1 to members. The invoice line inserted
    // above would push the next quote row one further down if it were listed.
    ASSERT_EQ(next, members + 1);
    ASSERT_LT(next, list->count());
    EXPECT_TRUE(list->item(next)->text().endsWith(s(" - Main bedroom, Second bedroom"))) << qPrintable(list->item(next)->text());
    EXPECT_TRUE(form.IsQuoteRow(0));
    EXPECT_FALSE(form.bbnOk()->isEnabled());
    // A tick set from code reaches the form's handler like a click: one line out of two or more
    // greys the quote row and turns OK on.
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(form.bbnOk()->isEnabled());
    form.Save();
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'M' AND QGConfirm = :T"),
                     {{s("N"), quote}, {s("T"), true}})
                  .toInt(),
              1);
    // Ticking the quote row ticks every line.
    list->item(0)->setCheckState(Qt::Checked);
    for (int r = 1; r < next; ++r)
        EXPECT_EQ(list->item(r)->checkState(), Qt::Checked);
    // A quote row hands its tick to its own lines only; the next quote stays empty.
    EXPECT_EQ(list->item(next)->checkState(), Qt::Unchecked);
    // A group without member lines is refused.
    EXPECT_EQ(raisedNumber([&] { TfrmQuoteG none(con, s("NOGROUP")); }), 6002);
}

TEST_F(LineDialogs, KitRowsAreCheckedAsTheKitAllows)
{
    const QString item = scalar(s("SELECT MIN(ITEM) FROM ITEM")).toString();
    const QString other = scalar(s("SELECT MAX(ITEM) FROM ITEM")).toString();
    // Kit numbers are stored right-justified in 15 characters, so the same padded text serves for
    // the inserts and the lookup.
    const QString kit = RightJustify(s("ZKIT"), 15);
    con->execute(s("INSERT INTO KITS (KITNO, ITEM, Qty, PickItem, PickQty, Descript) VALUES (:K, :I, 2, :T, :T, 'Pick')"),
                 {{s("K"), kit}, {s("I"), item}, {s("T"), true}});
    con->execute(s("INSERT INTO KITS (KITNO, ITEM, Qty, PickItem, PickQty, Descript) VALUES (:K, :I, 1, :F, :F, 'Fixed')"),
                 {{s("K"), kit}, {s("I"), item}, {s("F"), false}});
    // The lowest ID belongs to the row inserted first, the one whose item may be picked. Its
    // KitDetails entry lists the only item allowed as an option.
    const int id = scalar(s("SELECT MIN(ID) FROM KITS WHERE KITNO = :K"), {{s("K"), kit}}).toInt();
    con->execute(s("INSERT INTO KitDetails (KitID, Item) VALUES (:K, :I)"), {{s("K"), id}, {s("I"), item}});

    // Typed text is trimmed, put in capitals and padded on the left: " abc " becomes twelve spaces
    // and ABC.
    EXPECT_EQ(TConfigOptions::ItemSetText(s(" abc ")), RightJustify(s("ABC"), 15));
    TfrmConfigOptions form(con, TConfigOptions::Kit);
    form.BuildKit(kit);
    // The rows start ticked for this user, and one ticked row is enough to keep OK on.
    EXPECT_TRUE(form.bbnOK()->isEnabled());
    form.AllRows(false);
    EXPECT_FALSE(form.bbnOK()->isEnabled());
    form.ToggleRow(1);
    EXPECT_TRUE(form.bbnOK()->isEnabled());
    TConfigOptions &rows = form.Model();
    EXPECT_FALSE(rows.SetItem(1, other)); // a fixed row takes no other item
    EXPECT_EQ(raisedNumber([&] { rows.SetItem(0, s("NO SUCH ITEM")); }), 6006);
    // Receives a copy of the raised exception, so its text can be checked as well as its number.
    EZarnException caught(s(""));
    // Where the data holds a single item, both lookups give the same one and there is no wrong
    // item to offer.
    if (other != item) {
        raisedNumber([&] { rows.SetItem(0, other); }, &caught);
        EXPECT_EQ(caught.message(), s("Item is not an option for this Kit."));
    }
    EXPECT_EQ(raisedNumber([&] { rows.SetQty(0, s("0")); }), 6013);
    EXPECT_TRUE(rows.SetQty(0, s("3")));
    EXPECT_EQ(rows.Rows().at(0).qty, 3.0);

    // A user holding right 54 starts with every row unticked.
    con->execute(s("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('ZKITTER', 9054)"));
    // The right reaches the user through a group: LEVELS puts ZKITTER in group 9054, and this row
    // gives that group menu 54.
    con->execute(s("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', 54, 9054)"));
    SetCurrentModuleUser({s("ZKITTER"), s("Kit Tester"), {}, QLatin1Char('5')});
    TfrmConfigOptions held(con, TConfigOptions::Kit);
    held.BuildKit(kit);
    EXPECT_EQ(held.Model().TickedCount(), 0);
    EXPECT_FALSE(held.bbnOK()->isEnabled());
    // The current user is not part of the fixture. Left in place, it would make kits built by
    // later tests start unticked too.
    SetCurrentModuleUser({});
}

// A child quantity and a preset row's quantity are read as a line quantity
// is typed, then each dialog takes only what lies above 0 (6013). A kit row
// keeps its quantity per kit to four decimals.
TEST_F(LineDialogs, DialogQuantitiesAreReadByTheLineRule)
{
    using zarn::orders::test::kTypedQuantities;
    using zarn::orders::test::TypedQuantityCase;
    const QString item = scalar(s("SELECT MIN(ITEM) FROM ITEM")).toString();
    con->execute(s("INSERT INTO Presets (Descript) VALUES ('Typed preset')"));
    const int preset = scalar(s("SELECT MAX(PresetID) FROM Presets")).toInt();
    con->execute(s("INSERT INTO PresetDetails (PresetID, Item, Descript, Qty, PickItem, PickQty, ListOrder) "
                   "VALUES (:P, :I, 'Typed', 1, :F, :T, 1)"),
                 {{s("P"), preset}, {s("I"), item}, {s("F"), false}, {s("T"), true}});
    TfrmConfigOptions form(con, TConfigOptions::Preset);
    form.BuildPreset(preset);
    TConfigOptions &rows = form.Model();
    // A multiplier of 1 makes the stored quantity equal the typed one, so it can be compared
    // directly.
    rows.SetPresetQuantity(s("1"));
    for (const TypedQuantityCase &c : kTypedQuantities) {
        SCOPED_TRACE(c.typed);
        Money amount(7);
        // The shared table's own refusal comes first; a quantity that reads well but is not above
        // 0 is then refused with 6013.
        const int child = c.refused ? c.refused : (c.kept <= 0 ? 6013 : 0);
        // Need and stock are both 100, which has to cover the largest quantity in the shared
        // table, since 6016 is not among the expected numbers.
        EXPECT_EQ(raisedNumber([&] { CheckChildQty(s(c.typed), Money(100), Money(100), amount); }), child);
        if (!child) {
            EXPECT_EQ(amount, Money::fromDouble(c.kept));
        }
        // Set afresh in each round, so that a refused text can be seen to leave the 7 as it was.
        rows.SetQty(0, s("7"));
        EXPECT_EQ(raisedNumber([&] { rows.SetQty(0, s(c.typed)); }), c.refused);
        EXPECT_EQ(rows.Rows().at(0).qty, c.refused ? 7.0 : c.kept);
    }
    // Per kit, four decimals are kept and less is too small.
    const QString kit = RightJustify(s("ZKITQ"), 15);
    con->execute(s("INSERT INTO KITS (KITNO, ITEM, Qty, PickItem, PickQty, Descript) VALUES (:K, :I, 2, :F, :T, 'Per kit')"),
                 {{s("K"), kit}, {s("I"), item}, {s("F"), false}, {s("T"), true}});
    TfrmConfigOptions kitForm(con, TConfigOptions::Kit);
    kitForm.BuildKit(kit);
    // Half a unit in the fourth decimal rounds up: 0.12345 is kept as 0.1235 and 0.00005 as
    // 0.0001. 0.00004 would round to nothing and is refused with 16041, while a negative quantity
    // gets 6013 instead.
    const struct {
        const char *typed;
        int refused;
        double kept;
    } perKit[] = {{"0.12345", 0, 0.1235}, {"0.00005", 0, 0.0001}, {"0.00004", 16041, 0}, {"1e-9", 16041, 0}, {"-5", 6013, 0}};
    for (const auto &c : perKit) {
        SCOPED_TRACE(c.typed);
        kitForm.Model().SetQty(0, s("3"));
        EXPECT_EQ(raisedNumber([&] { kitForm.Model().SetQty(0, s(c.typed)); }), c.refused);
        EXPECT_EQ(kitForm.Model().Rows().at(0).qty, c.refused ? 3.0 : c.kept);
    }
}

TEST_F(LineDialogs, PresetQuantitiesAreMultipliedToCents)
{
    const QString item = scalar(s("SELECT MIN(ITEM) FROM ITEM")).toString();
    con->execute(s("INSERT INTO Presets (Descript) VALUES ('Test preset')"));
    const int preset = scalar(s("SELECT MAX(PresetID) FROM Presets")).toInt();
    con->execute(s("INSERT INTO PresetDetails (PresetID, Item, Descript, Qty, PickItem, PickQty, ListOrder) "
                   "VALUES (:P, :I, 'Third', 0.3333, :F, :T, 1)"),
                 {{s("P"), preset}, {s("I"), item}, {s("F"), false}, {s("T"), true}});
    TfrmConfigOptions form(con, TConfigOptions::Preset);
    form.BuildPreset(preset);
    // The sales unit of the line's item, after the description.
    EXPECT_EQ(form.grid()->item(0, 3)->text(),
              scalar(s("SELECT UOFMSales FROM ITEM WHERE ITEM = :I"), {{s("I"), item}}).toString().trimmed());
    // 0.3333 x 3 = 0.9999, which rounds to 1.00 when OK applies the multiplier.
    form.edQuantity()->setText(s("3"));
    form.bbnOK()->click();
    EXPECT_EQ(form.Model().Rows().at(0).qty, 1.0);
    EXPECT_TRUE(form.Model().SetQty(0, s("1.235")));
    form.Model().SetPresetQuantity(s("1"));
    // The typed 1.235 is multiplied by 1 and rounded to cents, half up, which gives 1.24.
    EXPECT_EQ(form.Model().Rows().at(0).qty, 1.24);
    // The product is rounded once, to cents: 0.0833 x 1.5 = 0.12495 gives
    // 0.12, not 0.1250 then 0.13.
    const struct {
        // Two edges stand beside the plain cases: 0.125 x 1 rounds up to 0.13, and 2.5 x 0.0001 =
        // 0.00025 rounds to 0, which is accepted as a result although a multiplier of 0 is not.
        const char *row, *times;
        double qty;
    } products[] = {{"0.0833", "1.5", 0.12}, {"0.3333", "3", 1.0}, {"0.125", "1", 0.13}, {"2.5", "0.0001", 0.0}};
    for (const auto &p : products) {
        // A new preset for each case keeps it to one row, and the highest PresetID is the one just
        // inserted.
        con->execute(s("INSERT INTO Presets (Descript) VALUES ('Product')"));
        const int id = scalar(s("SELECT MAX(PresetID) FROM Presets")).toInt();
        con->execute(s("INSERT INTO PresetDetails (PresetID, Item, Descript, Qty, PickItem, PickQty, ListOrder) "
                       "VALUES (:P, :I, 'Part', :Q, :F, :F, 1)"),
                     {{s("P"), id}, {s("I"), item}, {s("Q"), s(p.row).toDouble()}, {s("F"), false}});
        TfrmConfigOptions product(con, TConfigOptions::Preset);
        product.BuildPreset(id);
        product.edQuantity()->setText(s(p.times));
        product.bbnOK()->click();
        EXPECT_EQ(product.Model().Rows().at(0).qty, p.qty) << p.row << " x " << p.times;
    }
    form.edQuantity()->setText(s("0"));
    (*prompts)->addAnswers({"ok"});
    // Refused through the button, so 6406 arrives as a message and not as an exception.
    form.bbnOK()->click();
    EXPECT_EQ(shown(), QList<int>{6406});
    form.edQuantity()->clear();
    EXPECT_FALSE(form.bbnOK()->isEnabled());
    EXPECT_EQ(raisedNumber([&] {
                  TfrmConfigOptions missing(con, TConfigOptions::Preset);
                  missing.BuildPreset(-5);
              }),
              6006);
    // Cancel adds nothing.
    (*prompts)->addAnswers({"cancel"});
    QList<TConfigRow> rows;
    // The answer and the list go together: after false the caller must find no rows to add.
    EXPECT_FALSE(ConfigItemPresetDialog(preset, rows));
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(LineDialogs, SetTextViewerBuildsTheMemoFromTheTicks)
{
    con->execute(s("INSERT INTO SetTextTemplates (Descript) VALUES ('Walls')"));
    const int id = scalar(s("SELECT MAX(ID) FROM SetTextTemplates")).toInt();
    // Adds one template line and returns its ID, which the options inserted later need to attach
    // to it. The order argument sets its place in the memo.
    auto line = [&](int order, const char *descript, const char *text) {
        con->execute(s("INSERT INTO SetTextTemplatesLines (TemplateID, Descript, \"Order\", Text) VALUES (:T, :D, :O, :X)"),
                     {{s("T"), id}, {s("D"), s(descript)}, {s("O"), order}, {s("X"), s(text)}});
        return scalar(s("SELECT MAX(ID) FROM SetTextTemplatesLines")).toInt();
    };
    const int first = line(1, "Colour", "Walls in <Option>");
    line(2, "Finish", "finished.");
    // grey is marked as checked and so is the first choice shown, although white was inserted
    // before it.
    for (const char *choice : {"white", "grey"})
        con->execute(s("INSERT INTO SetTextTemplatesOps (TemplateID, LineID, Descript, Checked) VALUES (:T, :L, :D, :C)"),
                     {{s("T"), id}, {s("L"), first}, {s("D"), s(choice)}, {s("C"), QString::fromLatin1(choice) == s("grey")}});
    TfrmSetTextViewer form(con, id, false);
    EXPECT_EQ(form.windowTitle(), s("Set Text Template - Walls."));
    // The first phrase has no closing comma, so ", " joins it to the second, which has no option
    // to fill in.
    EXPECT_EQ(form.GetText(), s("Walls in grey, finished."));
    // Index 0 is white; changing the choice rebuilds the memo without any further call.
    form.Options().at(0)->choices()->setCurrentIndex(0);
    EXPECT_EQ(form.GetText(), s("Walls in white, finished."));
    // Both lines started ticked, so one click on each clears them. The memo becomes empty, and OK
    // goes off with it.
    for (TOption *o : form.Options())
        o->checkBox()->click();
    EXPECT_EQ(form.GetText(), QString());
    EXPECT_FALSE(form.bbnOK()->isEnabled());
    EXPECT_EQ(raisedNumber([&] { TfrmSetTextViewer missing(con, -1, false); }), 6006);
}

TEST_F(LineDialogs, PricePickerTakesTheShownAmountOfOneCell)
{
    const QString path = ds.tempDir() + s("/prices.xlsx");
    {
        // The library takes the path as bytes, so it is encoded the way the system names files.
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *first = workbook_add_worksheet(wb, "Notes");
        worksheet_write_string(first, 0, 0, "See the price sheet", nullptr);
        lxw_worksheet *prices = workbook_add_worksheet(wb, "Prices");
        lxw_format *money = workbook_add_format(wb);
        format_set_num_format(money, "$#,##0.00");
        worksheet_write_string(prices, 0, 0, "Item", nullptr);
        // Rows and columns count from 0, so this amount stands in cell B2. The format matters as
        // much as the number, because the price is taken from the text as shown.
        worksheet_write_number(prices, 1, 1, 1234.5, money);
        worksheet_write_number(prices, 2, 1, -12, money);
        // The picker opens on the sheet stored as active, which is checked as tab 1 below.
        worksheet_activate(prices);
        // Closing is what writes the file, so it has to happen before the picker reads the path.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    TfrmExcelPricePicker form(path);
    ASSERT_EQ(form.tabs()->count(), 2);
    EXPECT_EQ(form.tabs()->currentIndex(), 1);
    QTableWidget *grid = form.sheetGrid(1);
    EXPECT_EQ(grid->item(1, 1)->text(), s("$1,234.50"));
    EXPECT_FALSE(form.PickCell(0, 0)); // a heading holds no amount
    EXPECT_TRUE(form.PickCell(1, 1));
    EXPECT_EQ(form.Price(), m("1234.50"));
    // The sign is dropped: a credit shown as -12.00 is taken as a price of 12.00.
    EXPECT_EQ(*PriceFromCellText(s("-12.00")), m("12.00"));
    // A missing file or one not named like a workbook: 0, no dialog.
    EXPECT_EQ(PickExcelPriceDialog(ds.tempDir() + s("/none.xlsx"), s("X"), s("Y")), Money());
    // Taking five characters off removes ".xlsx".
    EXPECT_EQ(PickExcelPriceDialog(path.chopped(5) + s(".txt"), s("X"), s("Y")), Money());
    EXPECT_TRUE((*prompts)->records().isEmpty());
}

TEST_F(LineDialogs, TemplateLinesUnderTheirClassesAndDoneEndsTheMode)
{
    const QString cls = scalar(s("SELECT MIN(CLASS) FROM ITEMCLASS")).toString();
    const QString cls2 = scalar(s("SELECT MAX(CLASS) FROM ITEMCLASS")).toString();
    con->execute(s("INSERT INTO InvTempM (\"KEY\", \"DESC\") VALUES (9101, 'Test template')"));
    const struct {
        int dk;
        const char *desc;
        QString cls;
    } lines[] = {{9201, "Underlay", cls}, {9202, "Carpet", cls2}};
    for (const auto &l : lines)
        con->execute(s("INSERT INTO InvTempD (DK, \"KEY\", \"DESC\", CLASS, USEPICK) VALUES (:D, 9101, :S, :C, :F)"),
                     {{s("D"), l.dk}, {s("S"), s(l.desc)}, {s("C"), l.cls}, {s("F"), false}});
    TfrmInvTemplate form(con, 9101);
    QListWidget *list = form.clbDetails();
    // Two lines plus one heading for each class: four rows, or three when the data has a single
    // class and both lines share a heading.
    ASSERT_EQ(list->count(), cls == cls2 ? 3 : 4);
    form.clbDetailsClick(0); // a heading does nothing
    EXPECT_EQ(form.GetSelectedDetail(), -1);
    // The greyed tick marks a heading, and the click above must not have changed it.
    EXPECT_TRUE(list->item(0)->checkState() == Qt::PartiallyChecked);

    InstallLineTools();
    SetTemplateMode(true);
    ASSERT_TRUE(StartTemplateForm(9101));
    (*prompts)->addAnswers({"pick 9202", "pick 9202", "do bbnDone"});
    EXPECT_EQ(PickTemplateLine(), 9202);
    // The form stays open between picks and a line is not used up, so the same one can be taken
    // twice. Done then answers -1 and ends the mode.
    EXPECT_EQ(PickTemplateLine(), 9202);
    EXPECT_TRUE(TemplateFormActive());
    EXPECT_EQ(PickTemplateLine(), -1);
    EXPECT_FALSE(IsTemplateMode());
}

TEST_F(LineDialogs, UnitsOfMeasureOfferEachFactorOnceAndKitsAreRefused)
{
    const QString product = scalar(s("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 0")).toString();
    ASSERT_FALSE(product.isEmpty());
    // Removes the item's own units so that the two inserted next are the only choices.
    con->execute(s("DELETE FROM ItemFactors WHERE Item = :I"), {{s("I"), product}});
    for (const auto &[uofm, factor] : {std::pair{"EA", 1.0}, std::pair{"BOX", 2.5}})
        con->execute(s("INSERT INTO ItemFactors (Item, UOFM, Factor) VALUES (:I, :U, :F)"),
                     {{s("I"), product}, {s("U"), s(uofm)}, {s("F"), factor}});
    TfrmChangeUOM form(con, product);
    ASSERT_EQ(form.Choices().size(), 2);
    EXPECT_EQ(form.Choices().at(1).factor, m("2.5"));
    EXPECT_EQ(form.Selected(), 0);
    const QString kit = scalar(s("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 6")).toString();
    ASSERT_FALSE(kit.isEmpty());
    EXPECT_EQ(raisedNumber([&] { TfrmChangeUOM refused(con, kit); }), 6310);
    // This constructor takes a document line; one that does not exist is refused as missing.
    EXPECT_EQ(raisedNumber([&] { TfrmChangeUOM missing(con, s("NONE"), s("Q"), 1); }), 6006);

    // A line's unit, on an invoice posted while the dialog is open: refused
    // with the reason, the line's unit as it was.
    con->execute(s("INSERT INTO OE (NUMBER, TYPE, ID, SUBTOTAL, POSTED) VALUES ('  Z904', 'I', 'X', 0, :F)"), {{s("F"), false}});
    con->execute(s("INSERT INTO OEDet (Number, Type, RecordNo, ListOrder, Item, [Desc], QtyShip, Price, Extend) "
                   "VALUES ('  Z904', 'I', 1, 1, :I, 'Product', 2, 5, 10)"),
                 {{s("I"), product}});
    TfrmChangeUOM line(con, s("  Z904"), s("I"), 1);
    // A second connection posts the invoice after the dialog has read it. The dialog cannot know
    // this from its own data, so OK has to look at the stored document again before it writes.
    db::Connection::open(ds.path())->execute(s("UPDATE OE SET POSTED = :T WHERE NUMBER = '  Z904' AND TYPE = 'I'"), {{s("T"), true}});
    // Chooses BOX in place of the unit selected at the start, so that OK has a change to write.
    line.Select(1);
    (*prompts)->clearRecords();
    (*prompts)->addAnswers({s("ok")});
    line.bbnOKClick();
    EXPECT_EQ(shown(), QList<int>{16040});
    EXPECT_NE(line.result(), QDialog::Accepted);
    // The column was not filled by the insert, so null proves that nothing was written.
    EXPECT_TRUE(scalar(s("SELECT DspFactor FROM OEDet WHERE Number = '  Z904' AND RecordNo = 1")).isNull());
}

// Sends the key straight to the widget and returns once it is handled, so the caller can read the
// new cell at once without running the event loop.
void pressEnter(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST_F(LineDialogs, KitGridWalksWithEnterAndOffersPickOnlyOnAChoosableItem)
{
    const QString item = scalar(s("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 0")).toString();
    const int type = scalar(s("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{s("I"), item}}).toInt();
    const QString kit = RightJustify(s("ZKIT"), 15);
    con->execute(s("INSERT INTO KITS (KITNO, ITEM, Qty, PickItem, PickQty, Descript) VALUES (:K, :I, 2, :T, :T, 'Pick')"),
                 {{s("K"), kit}, {s("I"), item}, {s("T"), true}});
    // The second row has no item and allows no choice, which serves both the picture check and the
    // Pick check below.
    con->execute(s("INSERT INTO KITS (KITNO, ITEM, Qty, PickItem, PickQty, Descript) VALUES (:K, '', 1, :F, :F, 'Blank')"),
                 {{s("K"), kit}, {s("F"), false}});
    TfrmConfigOptions form(con, TConfigOptions::Kit);
    form.BuildKit(kit);
    QTableWidget *grid = form.grid();
    // Each row knows its item's type for the picture; a blank item has none.
    EXPECT_EQ(form.Model().Options().at(0).itemType, type);
    EXPECT_EQ(form.Model().Options().at(1).itemType, -1);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), s(" "));

    form.show();
    // Focus is given only in an active window, and the checks on Pick and on OK depend on focus,
    // so the test stops here when the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 5000));
    grid->setFocus();
    // Pick is offered in the item column of a row whose item may be chosen; other columns and the
    // fixed row turn it off.
    struct Case {
        int row, column;
        bool pick;
    } const cases[] = {{0, 0, true}, {0, 2, false}, {0, 3, false}, {1, 0, false}};
    for (const Case &c : cases) {
        grid->setCurrentCell(c.row, c.column);
        EXPECT_EQ(form.bbnPick()->isEnabled(), c.pick) << c.row << "," << c.column;
    }
    // Pick needs the grid's focus.
    grid->setCurrentCell(0, 0);
    form.bbnOK()->setFocus();
    EXPECT_FALSE(form.bbnPick()->isEnabled());

    // Enter walks right to the quantity, then to the next row's item; past
    // the last row OK takes the focus.
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    QList<QPair<int, int>> walked;
    // Six steps from the first cell cross row 0 to its quantity in column 3, then go on to column
    // 2 of row 1.
    for (int i = 0; i < 6; ++i) {
        pressEnter(grid);
        walked << qMakePair(grid->currentRow(), grid->currentColumn());
    }
    const QList<QPair<int, int>> expected{{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(walked, expected);
    // The seventh Enter reaches the last quantity and must still stay in the grid; the eighth
    // leaves it for OK.
    pressEnter(grid);
    EXPECT_EQ(grid->currentColumn(), form.qtyColumn());
    EXPECT_FALSE(form.bbnOK()->hasFocus());
    pressEnter(grid);
    EXPECT_TRUE(form.bbnOK()->hasFocus());
    // From the tick column Enter stays in the row.
    grid->setFocus();
    grid->setCurrentCell(0, form.tickColumn());
    pressEnter(grid);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), form.tickColumn());
    // Only the saving of the picture is checked, not what it shows.
    EXPECT_TRUE(form.grab().save(QDir(zarn::test::artifactDir()).filePath(s("configkit.png"))));
}

TEST_F(LineDialogs, KitDetailsShowLocationsAndTypesAndKeepTheMinimumSellOnInvoices)
{
    con->execute(s("INSERT INTO ITEM (ITEM, TYPE, PRICE) VALUES ('ZKITX', 6, 0)"));
    con->execute(s("INSERT INTO ITEM (ITEM, TYPE, PRICE) VALUES ('ZPARTX', 5, 5)"));
    con->execute(s("INSERT INTO OE (NUMBER, TYPE, ID, SUBTOTAL) VALUES ('  Z903', 'I', 'X', 0)"));
    const QVariant show = scalar(s("SELECT ID FROM ItemLocations WHERE ShortName = 'SHOW'"));
    const QVariant whse = scalar(s("SELECT ID FROM ItemLocations WHERE ShortName = 'WHSE'"));
    ASSERT_TRUE(show.isValid() && whse.isValid());
    // Record 1 is the kit line; records 2 and 3 name it as their parent and hold the same item at
    // different locations, so the location column has to tell them apart.
    struct Line {
        int rec, parent;
        const char *item;
        QVariant loc;
    } const lines[] = {{1, 0, "ZKITX", {}}, {2, 1, "ZPARTX", show}, {3, 1, "ZPARTX", whse}};
    for (const Line &l : lines)
        con->execute(s("INSERT INTO OEDet (Number, Type, RecordNo, ParentRec, ListOrder, Item, [Desc], QtyOrder, QtyShip, "
                       "Price, Extend, Taxable, Rounding, ItemLoc) VALUES ('  Z903', 'I', :R, :P, :R, :I, :I, 2, 2, 6, "
                       "12, '', 0, :L)"),
                     {{s("R"), l.rec}, {s("P"), l.parent}, {s("I"), s(l.item)}, {s("L"), l.loc}});

    // One location: no location column.
    con->execute(s("UPDATE Sys SET MULTILOC = :F, INVMARGIN = :F"), {{s("F"), false}});
    {
        TfrmViewKitDetails one(con, s("  Z903"), s("I"), 1);
        EXPECT_EQ(one.column(TfrmViewKitDetails::KitLocation), -1);
        EXPECT_EQ(one.grid()->columnCount(), 6);
    }
    // Several locations: each component shows its own.
    con->execute(s("UPDATE Sys SET MULTILOC = :T"), {{s("T"), true}});
    // The form is built anew after each change of the settings, so the one above keeps its layout
    // without locations.
    TfrmViewKitDetails form(con, s("  Z903"), s("I"), 1);
    const int loc = form.column(TfrmViewKitDetails::KitLocation);
    ASSERT_EQ(loc, 2);
    // The picture column comes after the item, untitled and without text.
    EXPECT_EQ(form.column(TfrmViewKitDetails::KitPicture), 1);
    EXPECT_EQ(form.grid()->horizontalHeaderItem(1)->text(), s(" "));
    EXPECT_EQ(form.grid()->horizontalHeaderItem(loc)->text(), LoadZarnResString(3131));
    // The kit line itself is not listed: three records give two rows, and grid row 0 is record 2.
    ASSERT_EQ(form.grid()->rowCount(), 2);
    EXPECT_EQ(form.grid()->item(0, loc)->text(), s("SHOW"));
    EXPECT_EQ(form.grid()->item(1, loc)->text(), s("WHSE"));
    // Moving to another column comes back to the price.
    form.grid()->setCurrentCell(1, form.column(TfrmViewKitDetails::KitDesc));
    EXPECT_EQ(form.grid()->currentColumn(), form.column(TfrmViewKitDetails::KitPrice));

    // Below the item's minimum sell (5.00) an invoice that keeps margins refuses
    // the price; at it, the price is written.
    EXPECT_EQ(raisedNumber([&] { form.SetPrice(0, s("4.99")); }), 6414);
    // A refused price must not count as a change.
    EXPECT_FALSE(form.Changed());
    form.SetPrice(0, s("5.00"));
    EXPECT_TRUE(form.Changed());
    EXPECT_DOUBLE_EQ(scalar(s("SELECT Price FROM OEDet WHERE Number = '  Z903' AND RecordNo = 2")).toDouble(), 5.0);
    // With INVMARGIN on (the margin is checked on the whole document) the
    // line price is not held to the minimum sell.
    con->execute(s("UPDATE Sys SET INVMARGIN = :T"), {{s("T"), true}});
    TfrmViewKitDetails margins(con, s("  Z903"), s("I"), 1);
    margins.SetPrice(1, s("4.00"));
    EXPECT_DOUBLE_EQ(scalar(s("SELECT Price FROM OEDet WHERE Number = '  Z903' AND RecordNo = 3")).toDouble(), 4.0);
    // Posted by another program while the details are open: the price stays.
    db::Connection::open(ds.path())->execute(s("UPDATE OE SET POSTED = :T WHERE NUMBER = '  Z903' AND TYPE = 'I'"), {{s("T"), true}});
    // The write checks the stored document and not what the form read on opening, so it is refused
    // with 16040 and the 4.00 written before stays.
    EXPECT_EQ(raisedNumber([&] { margins.SetPrice(1, s("4.50")); }), 16040);
    EXPECT_DOUBLE_EQ(scalar(s("SELECT Price FROM OEDet WHERE Number = '  Z903' AND RecordNo = 3")).toDouble(), 4.0);
    form.show();
    EXPECT_TRUE(form.grab().save(QDir(zarn::test::artifactDir()).filePath(s("kitdetails.png"))));
}

TEST_F(LineDialogs, KitComponentsFollowTheirKitLineInTheQuoteGroup)
{
    const QString group = scalar(s("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'G'")).toString();
    const QString quote = scalar(s("SELECT MIN(QUOTE) FROM OEQuoteGrps WHERE PARENT = :P"), {{s("P"), group}}).toString();
    ASSERT_FALSE(quote.isEmpty());
    // The first top-level line by ListOrder is the one shown in row 1 of the list, so the
    // components have to hang on exactly this record.
    const double kitLine = scalar(s("SELECT MIN(RecordNo) FROM OEDet WHERE Number = :N AND Type = 'M' AND ParentRec IS NULL "
                                    "AND ListOrder = (SELECT MIN(ListOrder) FROM OEDet WHERE Number = :N AND Type = 'M' "
                                    "AND ParentRec IS NULL)"),
                               {{s("N"), quote}})
                            .toDouble();
    for (int rec : {901, 902})
        con->execute(s("INSERT INTO OEDet (Number, Type, RecordNo, ParentRec, Item, \"Desc\", QtyOrder, ListOrder, QGConfirm) "
                       "VALUES (:N, 'M', :R, :P, 'X', 'Component', 1, :R, :F)"),
                     {{s("N"), quote}, {s("R"), rec}, {s("P"), kitLine}, {s("F"), false}});
    // Comes after the inserts, so that the lines and their components all start without a tick.
    con->execute(s("UPDATE OEDet SET QGConfirm = :F WHERE Number = :N AND Type = 'M'"), {{s("F"), false}, {s("N"), quote}});
    // Counts the components of the kit line that are ticked in the table, so it shows what Save
    // stored and not what the list displays.
    auto components = [&] {
        return scalar(s("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'M' AND ParentRec = :P AND QGConfirm = :T"),
                      {{s("N"), quote}, {s("P"), kitLine}, {s("T"), true}})
            .toInt();
    };
    TfrmQuoteG form(con, group);
    // Components are no rows of their own: the first line row is the kit line.
    form.clbQuotes()->item(1)->setCheckState(Qt::Checked);
    form.Save();
    EXPECT_EQ(components(), 2);
    // A new form reads the stored ticks back, so the kit line comes up ticked and can be cleared.
    TfrmQuoteG again(con, group);
    again.clbQuotes()->item(1)->setCheckState(Qt::Unchecked);
    // Another line is ticked so that the quote still has a choice to save. The components must
    // lose their value because their kit line lost its own, not because the whole quote was left
    // empty.
    again.clbQuotes()->item(2)->setCheckState(Qt::Checked);
    again.Save();
    EXPECT_EQ(components(), 0);
}

TEST_F(LineDialogs, TwoWorkstationsTakingNewAreaCodesAtOnceGetDistinctCodes)
{
    const int before = scalar(s("SELECT COUNT(*) FROM OEArea")).toInt();
    constexpr int perStation = 8;
    // Atomic because both threads may count a failure at the same moment.
    std::atomic<int> failures{0};
    // Each thread opens its own connection, as a separate workstation would. Exceptions are caught
    // inside the thread, because one that leaves it would end the whole test program.
    auto station = [&](int n) {
        try {
            auto own = db::Connection::open(ds.path());
            for (int i = 0; i < perStation; ++i)
                AppendArea(*own, s("Room %1-%2").arg(n).arg(i), true);
        } catch (...) {
            ++failures;
        }
    };
    std::thread a(station, 1), b(station, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Two stations with 8 rows each add 16. A code clash must lead to another try, not to a lost
    // row.
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM OEArea")).toInt(), before + 2 * perStation);
    // As many different codes as rows means that no code was given twice; this also needs the rows
    // present at the start to have different codes.
    EXPECT_EQ(scalar(s("SELECT COUNT(DISTINCT CODE) FROM OEArea")).toInt(), before + 2 * perStation);
}

} // namespace
