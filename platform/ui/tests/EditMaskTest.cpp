// The edit-mask engine on its own, then the masked line edit driven by keys.

#include "zarn/db/Errors.h"
#include "zarn/ui/EditMask.h"
#include "zarn/ui/MaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

using zarn::ui::EditMask;
using zarn::ui::MaskEdit;

namespace {

// Whether what a case types is taken, refused where the edit is left (a
// required position unfilled), or refused as it is typed.
enum class Refused { No, OnLeaving, AsTyped };

// One row of the table. complete and refused are given separately but must agree: an OnLeaving row
// is an incomplete one, and a row left at No has to be complete. editText is not compared for an
// AsTyped row.
struct MaskCase {
    const char *mask;
    const char *input; // typed into an empty edit, or a stored value
    bool stored;
    const char *shown;
    const char *editText;
    bool complete;
    Refused refused = Refused::No;
};

TEST(EditMask, TypedAndStoredValuesShowAndStoreAsTheMaskSays)
{
    // The second mask field decides whether literals are stored: 01-02-4000 stores its dashes
    // under 1 and becomes 01024000 under 0. A typed separator lands on its literal, yet in the row
    // typing AB the B fills the position after the literal B, giving CABB. The marks > and < take
    // no position of their own, so >LL<ll has four.
    const MaskCase cases[] = {
        {"00-0000-0000000-000;1;_", "0123456789012345", false, "01-2345-6789012-345", "01-2345-6789012-345", true},
        {"00/0000", "122027", false, "12/2027", "12/2027", true},
        {"999999;0; ", "42", false, "42    ", "42    ", true},
        {"\\Cl\\Bl\\Dl\\Rl;1;_", "", false, "C_B_D_R_", "C B D R ", true},
        {"\\Cl\\Bl\\Dl\\Rl;1;_", "AB", false, "CABBD_R_", "CABBD R ", true},
        {"!90:00;1;_", "9:30", true, "_9:30", " 9:30", true},
        {"!90:00;1;_", "9:30", false, "_9:30", " 9:30", true},
        {"00\\-000\\-0000;1;_", "011004000", false, "01-100-4000", "01-100-4000", true},
        {"00\\-00\\-0000;1;_", "01-02-4000", false, "01-02-4000", "01-02-4000", true},
        {"00\\-00\\-0000;1;_", "01-02-4000", true, "01-02-4000", "01-02-4000", true},
        {"00\\-00\\-0000;0;_", "01024000", true, "01-02-4000", "01024000", true},
        {"0000;0; ", "26", false, "26  ", "26  ", false, Refused::OnLeaving},
        {"09999999;0;_", "x", false, "________", "", false, Refused::AsTyped}, // an empty edit: held as nothing
        {">LL<ll", "abCD", false, "ABcd", "ABcd", true},
        {"##0", "-5", false, "-5_", "-5 ", false, Refused::OnLeaving},
        {"aAcC;1;*", "1b", false, "1b**", "1b  ", false, Refused::OnLeaving},
    };
    for (const MaskCase &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.input);
        const EditMask mask{QString::fromUtf8(c.mask)};
        const QString input = QString::fromUtf8(c.input);
        EditMask::Slots cells;
        // The two ways in differ on a misfit: laidOut takes a stored value whole or gives nothing,
        // while typed drops the characters that do not fit and keeps the rest.
        if (c.stored) {
            const auto laid = mask.laidOut(input);
            // Has to be an ASSERT, since the next line dereferences the optional. A failure ends
            // the whole test, so later rows do not run.
            ASSERT_TRUE(laid.has_value());
            cells = *laid;
        } else {
            cells = mask.typed(input);
        }
        EXPECT_EQ(mask.shownText(cells), QString::fromUtf8(c.shown));
        EXPECT_EQ(mask.isComplete(cells), c.complete);
        if (c.refused == Refused::AsTyped) {
            // Nothing of it was taken: the edit holds nothing and stores so.
            EXPECT_TRUE(mask.isBlank(cells));
            EditMask::Slots tried = mask.emptySlots();
            // Each character is tried at position 0 of the same slots, so a refusal that still
            // changed them would show in the comparison after the loop.
            for (const QChar ch : input)
                EXPECT_FALSE(mask.type(tried, 0, ch).has_value()) << ch.toLatin1();
            EXPECT_EQ(tried, mask.emptySlots());
            continue;
        }
        EXPECT_EQ(mask.editText(cells), QString::fromUtf8(c.editText));
        // Refused on leaving exactly when a required position is unfilled.
        EXPECT_EQ(c.refused == Refused::OnLeaving, !mask.isComplete(cells));
    }
    // The 16 digits typed plus the three dashes the mask supplies make 19 characters.
    EXPECT_EQ(EditMask(QStringLiteral("00-0000-0000000-000;1;_")).editText(
                  EditMask(QStringLiteral("00-0000-0000000-000;1;_")).typed(QStringLiteral("0123456789012345"))).size(),
              19);
}

TEST(EditMask, ACharacterThatFitsNoPositionIsRefusedAsTyped)
{
    const struct {
        const char *mask;
        QChar typed;
    } refused[] = {{"09999999;0;_", QLatin1Char('x')}, {"0000;0; ", QLatin1Char(' ')}, {"LL", QLatin1Char('4')},
                   {"00", QLatin1Char('+')}, {"0", QLatin1Char('1')}};
    for (const auto &r : refused) {
        SCOPED_TRACE(r.mask);
        const EditMask mask{QString::fromUtf8(r.mask)};
        // The "0" row starts with its only position filled by 5 and the cursor at 1, past the end.
        // Its 1 is a digit that would fit, and is refused because no position is left. The
        // std::string makes this a comparison of text, not of pointers.
        EditMask::Slots cells = mask.typed(r.mask == std::string("0") ? QStringLiteral("5") : QString());
        const EditMask::Slots before = cells;
        const int cursor = r.mask == std::string("0") ? 1 : 0;
        EXPECT_FALSE(mask.type(cells, cursor, r.typed).has_value());
        EXPECT_EQ(cells, before);
    }
    // A time typed with its separator: the hour's unfilled position leads.
    const EditMask time(QStringLiteral("!90:00;1;_"));
    EditMask::Slots cells = time.emptySlots();
    int cursor = 0;
    // type changes the slots in place and returns where the cursor goes next, so its result must
    // be fed into the following call. The colon has to be accepted after a single hour digit.
    for (const QChar c : QStringLiteral("9:30")) {
        const auto next = time.type(cells, cursor, c);
        ASSERT_TRUE(next.has_value()) << c.toLatin1();
        cursor = *next;
    }
    EXPECT_EQ(time.shownText(cells), QStringLiteral("_9:30"));
    EXPECT_EQ(time.editText(cells), QStringLiteral(" 9:30"));
}

TEST(EditMask, EmptyTextLiteralsAndValuesThatDoNotFit)
{
    // Unfilled positions come out as spaces here, although the mask's blank character is an
    // underscore.
    EXPECT_EQ(EditMask(QStringLiteral("00\\-000\\-0000;1;_")).emptyText(), QStringLiteral("  -   -    "));
    EXPECT_FALSE(EditMask(QStringLiteral("9999;1;_")).hasLiteralChars());
    const EditMask one(QStringLiteral("99\\-99;1;_"));
    EXPECT_TRUE(one.hasLiteralChars());
    // Positions are counted without the backslash: in 99\-99 the dash is position 2, where the
    // mask's own text has the escape.
    EXPECT_TRUE(one.isLiteral(2));
    EXPECT_FALSE(one.isLiteral(1));
    // Showing never rewrites: a value that does not fit shows as stored.
    const EditMask account(QStringLiteral("00\\-00\\-0000;1;_"));
    // Misfits of different kinds: letters, 11 characters for 10 positions, a wrong separator, and
    // one letter among digits.
    for (const char *stored : {"ABC", "01-02-40000", "01/02/4000", "x1-02-4000"}) {
        EXPECT_FALSE(account.laidOut(QString::fromLatin1(stored)).has_value()) << stored;
        EXPECT_EQ(account.shownValue(QString::fromLatin1(stored)), QString::fromLatin1(stored));
    }
    EXPECT_EQ(account.shownValue(QString()), QString());
    // The blank is for showing only: an unfilled position is stored blank.
    const EditMask starred(QStringLiteral("0000;0;*"));
    EXPECT_EQ(starred.editText(starred.typed(QStringLiteral("12"))), QStringLiteral("12  "));
    EXPECT_EQ(starred.shownText(starred.typed(QStringLiteral("12"))), QStringLiteral("12**"));
}

// Datasets made before the account mask's separators were escaped read
// alike: an unescaped '-' is a literal all the same.
TEST(EditMask, AnAccountMaskWithOrWithoutEscapedSeparatorsReadsAlike)
{
    const EditMask escaped(QStringLiteral("00\\-00\\-0000;1;_"));
    const EditMask plain(QStringLiteral("00-00-0000;1;_"));
    // The loop indexes both masks by one size, so it may only run once the sizes are known to
    // match.
    ASSERT_EQ(plain.size(), escaped.size());
    for (int i = 0; i < escaped.size(); ++i) {
        EXPECT_EQ(plain.isLiteral(i), escaped.isLiteral(i)) << i;
        EXPECT_EQ(plain.isRequired(i), escaped.isRequired(i)) << i;
    }
    // A full value without separators, a partial one, and one with its dashes typed.
    for (const char *typed : {"01024000", "0102", "01-02-4000"}) {
        EXPECT_EQ(plain.shownText(plain.typed(QLatin1String(typed))),
                  escaped.shownText(escaped.typed(QLatin1String(typed))))
            << typed;
        EXPECT_EQ(plain.editText(plain.typed(QLatin1String(typed))),
                  escaped.editText(escaped.typed(QLatin1String(typed))))
            << typed;
    }
    EXPECT_EQ(plain.shownValue(QStringLiteral("01-02-4000")), QStringLiteral("01-02-4000"));
}

class MaskEditKeys : public ::testing::Test {
protected:
    // The cursor is placed last, so the keys a test sends begin at the first position whatever
    // showing and focusing did to it.
    void SetUp() override
    {
        edit.setEditMask(QStringLiteral("00\\-00\\-0000;1;_"));
        edit.show();
        edit.setFocus();
        edit.setCursorPosition(0);
    }
    // Being a widget, this needs a QApplication to exist before the fixture is constructed.
    MaskEdit edit;
};

TEST_F(MaskEditKeys, TypingSkipsLiteralsAndDropsWhatDoesNotFit)
{
    // The x is dropped without moving on, the 0 after it passes over the first dash, and the typed
    // dash is taken by the second literal.
    QTest::keyClicks(&edit, QStringLiteral("01x02-4000"));
    EXPECT_EQ(edit.text(), QStringLiteral("01-02-4000"));
    EXPECT_EQ(edit.value(), QStringLiteral("01-02-4000"));
    EXPECT_TRUE(edit.isComplete());
    // Backspace blanks the last digit and leaves the other positions where they are.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("01-02-400_"));
    EXPECT_FALSE(edit.isComplete());
    EXPECT_THROW(edit.requireComplete(QStringLiteral("Account")), zarn::db::ValueError);
}

TEST_F(MaskEditKeys, PastedTextPassesThePerPositionChecks)
{
    // The y is dropped and the mask supplies both dashes, so eight digits fill the ten positions.
    QApplication::clipboard()->setText(QStringLiteral("0102y4000"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("01-02-4000"));
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("01-02-4000")); // nothing of it fits: unchanged
}

TEST_F(MaskEditKeys, NothingTypedHoldsAnEmptyValueAndAStoredMisfitShowsAsStored)
{
    EXPECT_EQ(edit.text(), QStringLiteral("__-__-____"));
    // Although this mask stores its literals, an untouched edit gives an empty value and not
    // blanks with dashes between. Qt compares null and empty strings as equal, so either would
    // pass.
    EXPECT_EQ(edit.value(), QString());
    // The edit counts as complete while nothing is entered, unlike EditMask::isComplete, which is
    // false for blank slots with a required position.
    EXPECT_TRUE(edit.isComplete());
    // Under this mask 1000 lacks its dashes and cannot be laid out, so it stays as raw text until
    // a key is typed.
    edit.setValue(QStringLiteral("1000"));
    EXPECT_EQ(edit.text(), QStringLiteral("1000"));
    EXPECT_EQ(edit.value(), QStringLiteral("1000"));
    // Edited, it is laid into the mask as if typed, and typing goes on
    // after it; typed over whole, it is replaced.
    edit.setCursorPosition(4);
    // The four digits are laid in first as 10-00, then the typed 1 becomes the fifth digit, after
    // the second dash.
    QTest::keyClicks(&edit, QStringLiteral("1"));
    EXPECT_EQ(edit.text(), QStringLiteral("10-00-1___"));
    edit.setValue(QStringLiteral("1000"));
    // With the whole text selected, the old value is not laid into the mask, so the 2 starts at
    // the first position.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("2"));
    EXPECT_EQ(edit.text(), QStringLiteral("2_-__-____"));
}

} // namespace
