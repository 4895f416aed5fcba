// "Quote Options" on the demo shop: the option priced at the customer's
// level (or today's special at that level, even 0), the difference for the
// chosen line's quantity with its tax, an unknown option item refused, and
// Cancel leaving the caller's record as it was.

#include "zarn/orders/QuoteUpgrade.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

namespace quote_options_test {

// The text must be a number that Money::parse accepts, because the result is dereferenced without
// a look at it.
Money om(const char *text) { return *Money::parse(QString::fromLatin1(text)); }
// Wraps the amount in a QVariant so that it can be bound as a query parameter.
QVariant omv(const char *text) { return QVariant::fromValue(om(text)); }
QString os(const char *text) { return QString::fromLatin1(text); }

// SetUp stores the tax rate, the three items and the special; each test then adds its own quotes
// through quote(). The dataset is declared first so that it outlives the connection.
class QuoteOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        sys = TdmSys::Create(ds.path());
        con = sys->MainCon();
        con->execute(os("INSERT INTO GSTRATES (ID, TAXDESC, RATE) VALUES ('Z10', 'Ten', 10)"));
        // The prices of levels A, B and C. They are chosen so that every level gives another
        // difference: ZOPT against ZLINE is 20 at A or B but 15 at C.
        const struct {
            const char *item, *desc;
            const char *a, *b, *c;
        } items[] = {{"ZLINE", "Quoted carpet", "100", "90", "80"}, {"ZOPT", "Better carpet", "120", "110", "95"},
                     {"ZSPEC", "Carpet on special", "150", "140", "130"}};
        // Item codes are stored right-aligned in 15 characters, so a lookup or comparison has to
        // use the same padded form.
        for (const auto &i : items)
            con->execute(os("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE_A, PRICE_B, PRICE_C, COMMENTS) "
                           "VALUES (:I, :D, 0, :A, :B, :C, :N)"),
                         {{os("I"), RightJustify(os(i.item), 15)}, {os("D"), os(i.desc)}, {os("A"), omv(i.a)}, {os("B"), omv(i.b)},
                          {os("C"), omv(i.c)}, {os("N"), os("Comments of ") + os(i.desc)}});
        // A special running today (both ends included) at 0 for level C.
        con->execute(os("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_A, PRICE_C) VALUES (:I, :D, :D, 'Today', 125, 0)"),
                     {{os("I"), RightJustify(os("ZSPEC"), 15)}, {os("D"), QDate::currentDate()}});
    }
    // A quote for a customer of price code `code` with one line of quantity
    // `qty` at `price`, tax code `tax`.
    QString quote(const char *number, const char *code, bool taxIncl, const char *qty, const char *price,
                  const char *rounding, const char *tax)
    {
        // The customer code is built from the quote number, so a number can be used only once in a
        // test.
        const QString cust = os("ZC") + os(number);
        con->execute(os("INSERT INTO CUST (ID, COMPANY, PRICE_CODE) VALUES (:I, 'Option buyer', :C)"),
                     {{os("I"), cust}, {os("C"), os(code)}});
        con->execute(os("INSERT INTO OE (NUMBER, TYPE, ID, TAXINCL) VALUES (:N, 'Q', :I, :T)"),
                     {{os("N"), os(number)}, {os("I"), cust}, {os("T"), taxIncl}});
        // A null quantity makes a quote with a header and no lines; the price, rounding and tax
        // are not read then and may be null as well. RECORDNO adds the character code of the
        // number's second character, so "Z1" gives 900049, and quotes with lines in one test must
        // differ in that character.
        if (qty)
            con->execute(os("INSERT INTO OEDET (NUMBER, TYPE, ITEM, \"DESC\", QTYORDER, QTYSHIP, PRICE, ROUNDING, TAXABLE, "
                           "LISTORDER, RECORDNO) VALUES (:N, 'Q', :I, 'Quoted carpet', :Q, 0, :P, :R, :X, 1, :RN)"),
                         {{os("N"), os(number)}, {os("I"), RightJustify(os("ZLINE"), 15)}, {os("Q"), omv(qty)}, {os("P"), omv(price)},
                          {os("R"), omv(rounding)}, {os("X"), os(tax)}, {os("RN"), 900000 + number[1]}});
        return os(number);
    }

    zarn::test::ShopDataset ds;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
};

} // namespace quote_options_test

using quote_options_test::QuoteOptions;
using quote_options_test::om;
using quote_options_test::os;

TEST_F(QuoteOptions, TheOptionIsPricedAtTheCustomersLevelOrTodaysSpecialWithTheLinesQuantityAndTax)
{
    struct Case {
        const char *name, *number, *code;
        bool taxIncl;
        const char *qty, *price, *rounding, *tax, *option, *difference;
    };
    // The difference is option less line, times the quantity, plus tax. For Z6 that is (120 - 100)
    // x 2 = 40, and 44.00 with 10 percent. For Z7 both sides carry tax and the rounding comes off
    // each unit: 132 x 2 = 264 less (110 - 0.01) x 2 = 219.98 gives 44.02. For Z4 the special's
    // price of 0 counts as a real price, so 0 - 80 = -80.00.
    const Case cases[] = {
        {"price code C takes PRICE_C", "Z1", "C", false, "1", "80", "0", "", "ZOPT", "15.00"},
        {"a blank code takes PRICE_A", "Z2", "", false, "1", "100", "0", "", "ZOPT", "20.00"},
        {"a code outside A to E takes PRICE_A", "Z3", "X", false, "1", "100", "0", "", "ZOPT", "20.00"},
        {"a special running today prices it even at 0", "Z4", "C", false, "1", "80", "0", "", "ZSPEC", "-80.00"},
        {"the special's own level otherwise", "Z5", "A", false, "1", "100", "0", "", "ZSPEC", "25.00"},
        {"tax-exclusive 10 %, 120 against 100, quantity 2", "Z6", "A", false, "2", "100", "0", "Z10", "ZOPT", "44.00"},
        {"tax-inclusive: both with tax, the line less its rounding", "Z7", "A", true, "2", "100", "0.01", "Z10", "ZOPT",
         "44.02"},
        {"tax-inclusive without a tax code: the plain difference", "Z8", "A", true, "3", "100", "0", "", "ZOPT", "60.00"},
        {"a tax code not on file counts as none", "Z9", "A", false, "2", "100", "0", "NO", "ZOPT", "40.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new prompter for each case, so that the check for no messages at the end covers this
        // case alone.
        ui::ScopedScriptedPrompter prompts;
        const QString number = quote(c.number, c.code, c.taxIncl, c.qty, c.price, c.rounding, c.tax);
        TfrmQuoteUpgrade dlg(dtQuote, number);
        // The item reads below need this row, so the test stops here if it is absent.
        ASSERT_EQ(dlg.dbgLines->rowCount(), 1);
        EXPECT_EQ(dlg.dbgLines->item(0, 0)->text(), os("ZLINE"));
        EXPECT_EQ(dlg.dbgLines->item(0, 1)->text(), os("Quoted carpet"));
        // The line is there, but OK waits for an option that is on file.
        EXPECT_FALSE(dlg.bbnOk->isEnabled());
        // Typed in small letters and without padding, to show that the lookup brings the code into
        // its stored form.
        dlg.edItem->setText(os(c.option).toLower());
        // Calls the check that belongs to leaving the item box directly, so no focus or visible
        // window is needed.
        ASSERT_TRUE(dlg.OptionItemExit());
        // The code right-aligned in the item's width; its description and comments taken.
        EXPECT_EQ(dlg.edItem->text(), RightJustify(os(c.option), 15));
        EXPECT_TRUE(dlg.mmNotes->toPlainText().startsWith(os("Comments of ")));
        EXPECT_TRUE(dlg.bbnOk->isEnabled());
        TQuoteUpgradeRec u;
        dlg.GetUpgrade(u);
        EXPECT_EQ(u.PriceDifference.toString(2), os(c.difference));
        EXPECT_EQ(u.LineItem, RightJustify(os("ZLINE"), 15));
        EXPECT_EQ(u.ItemReplaced, os("Quoted carpet"));
        EXPECT_EQ(u.OptionItem.trimmed(), os(c.option));
        // ReplacementItem carries the description, while OptionItem carries the padded code.
        EXPECT_EQ(u.ReplacementItem, dlg.edDesc->text());
        EXPECT_EQ(u.Notes, dlg.mmNotes->toPlainText());
        EXPECT_TRUE(prompts->records().isEmpty());
        // Kept for a look: the dialog as a user fills it.
        if (QLatin1String(c.number) == QLatin1String("Z6")) {
            dlg.show();
            EXPECT_TRUE(dlg.grab().save(QDir(zarn::test::artifactDir()).filePath(os("quote-options.png"))));
        }
    }
}

TEST_F(QuoteOptions, AnUnknownItemAnEmptyQuoteAndCancelChangeNothing)
{
    ui::ScopedScriptedPrompter prompts;
    const QString number = quote("Y1", "A", false, "2", "100", "0", "Z10");
    {
        TfrmQuoteUpgrade dlg(dtQuote, number);
        dlg.edItem->setText(os("NO-SUCH"));
        // One answer for each message expected: the failed lookup and the refused OK.
        prompts->addAnswers({os("ok"), os("ok")});
        EXPECT_FALSE(dlg.OptionItemExit());
        // Must stop the test on failure, because first() needs a record to read.
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records().first().number, 6006);
        EXPECT_EQ(prompts->records().first().text, os("Item not found."));
        // Only description typed by hand: OK still needs an item on file.
        dlg.edDesc->setText(os("Anything"));
        // The second message comes from here: accept() checks the item again rather than relying
        // on the disabled button.
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(prompts->records().size(), 2);
    }
    // A quote without lines offers nothing to replace.
    {
        const QString empty = quote("Y2", "A", false, nullptr, nullptr, nullptr, nullptr);
        TfrmQuoteUpgrade dlg(dtQuote, empty);
        EXPECT_EQ(dlg.dbgLines->rowCount(), 0);
        EXPECT_FALSE(dlg.edItem->isEnabled());
        EXPECT_FALSE(dlg.edDesc->isEnabled());
        EXPECT_FALSE(dlg.bbnOk->isEnabled());
    }
    // A document not on file says so and never opens.
    prompts->clearRecords();
    // The refusal comes out of the constructor as an exception, so the failure line inside is
    // reached only if the dialog was built after all.
    try {
        TfrmQuoteUpgrade dlg(dtQuote, os("NOQUOTE"));
        ADD_FAILURE() << "opened";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), os("Quote not found."));
    }
    // Cancel: False and the record untouched; OK through the keyboard fills it.
    TQuoteUpgradeRec kept{os("Kept line"), os("Kept option"), om("1.23"), os("Kept notes")};
    // The record was filled with values no quote here could produce, so any field written despite
    // Cancel would show up below.
    prompts->addAnswers({os("cancel")});
    EXPECT_FALSE(ExecuteQuoteUpgrade(dtQuote, number, kept));
    EXPECT_EQ(kept.ItemReplaced, os("Kept line"));
    EXPECT_EQ(kept.ReplacementItem, os("Kept option"));
    EXPECT_EQ(kept.PriceDifference, om("1.23"));
    EXPECT_EQ(kept.Notes, os("Kept notes"));
    // Tab takes the focus off the item box, which is what starts the lookup; "ok" can only succeed
    // once that has found the item.
    prompts->addAnswers({os("focus edItem"), os("type zopt"), os("key Tab"), os("ok")});
    EXPECT_TRUE(ExecuteQuoteUpgrade(dtQuote, number, kept));
    EXPECT_EQ(kept.ReplacementItem, os("Better carpet"));
    // The same sum as in the priced cases: 20 more for each of 2 units, plus 10 percent.
    EXPECT_EQ(kept.PriceDifference.toString(2), os("44.00"));
    // Accepting only fills the caller's record; the quote itself keeps its single line.
    EXPECT_EQ(con->scalar(os("SELECT COUNT(*) FROM OEDET WHERE NUMBER = :N"), {{os("N"), number}}).toInt(), 1);
}

// Pick, while the item box has the focus, opens the item picker for the
// logged-on user; the item chosen fills the option and the focus moves on.
TEST_F(QuoteOptions, PickFillsTheOptionFromTheItemPicker)
{
    ui::ScopedScriptedPrompter prompts;
    const QString number = quote("X1", "A", false, "2", "100", "0", "Z10");
    ModuleUser user;
    user.userName = os("ZPICKER");
    SetCurrentModuleUser(user);
    // The current user is global to the process. The guard clears it even when a failed ASSERT
    // leaves the test early, so later tests do not inherit it.
    const auto noUser = qScopeGuard([] { SetCurrentModuleUser({}); });
    TfrmQuoteUpgrade dlg(dtQuote, number);
    dlg.show();
    // Qt gives keyboard focus only within the active window, and the Pick button depends on that
    // focus.
    QApplication::setActiveWindow(&dlg);
    EXPECT_FALSE(dlg.bbnPick->isEnabled());
    dlg.edItem->setFocus();
    // Lets the pending window and focus events arrive before the button's state is read.
    QApplication::processEvents();
    // Clicking a disabled button does nothing in Qt, so without this check a failure would only
    // show later, as an unused answer.
    ASSERT_TRUE(dlg.bbnPick->isEnabled());
    prompts->addAnswers({os("pick ZOPT")});
    dlg.bbnPick->click();
    // Nothing left over shows that the picker did open and take the answer.
    EXPECT_EQ(prompts->remaining(), 0);
    EXPECT_EQ(dlg.edItem->text(), RightJustify(os("ZOPT"), 15));
    EXPECT_EQ(dlg.edDesc->text(), os("Better carpet"));
    // The choice moves the focus to the description, and this is also what turns Pick off again.
    EXPECT_EQ(dlg.focusWidget(), dlg.edDesc);
    EXPECT_FALSE(dlg.bbnPick->isEnabled()) << "off once the item box is left";
    TQuoteUpgradeRec u;
    dlg.GetUpgrade(u);
    EXPECT_EQ(u.PriceDifference.toString(2), os("44.00"));
}
